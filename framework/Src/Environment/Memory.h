#pragma once
// The framework's layer over the host's memory manager: pointer blocks (char*) and handles (char**). Every failure
// of the host's memory manager, and every allocation that gives nothing, throws std::bad_alloc ("bad allocation");
// none of these functions returns an error code. A holder passed in is left as it was when an allocation fails.
#include <new>

namespace kestrova {

class String;

// The one memory exception of the framework.
class MemoryError : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};
[[noreturn]] void throwMemoryError();

char* allocatePointer(int byteCount);
void resizePointer(char** holder, int byteCount);
char* duplicatePointer(const void* block);
int getPointerSize(const void* block);
void freePointer(char** holder);

char** allocateHandle(int byteCount);
inline void lockHandle(char**) {}
inline void unlockHandle(char**) {}
char** duplicateHandle(char** handle);
void resizeHandle(char*** holder, int byteCount);
void copyHandleToString(char** handle, String& out);
int getHandleSize(char** handle);
void freeHandle(char*** holder);

void copyMemory(void* to, const void* from, int byteCount);
void clearMemory(void* block, int byteCount);
void pointerToHandle(const void* block, char*** out, int byteCount);
void copyHandle(char** from, char*** out);
void appendHandle(char** to, char** from);
void appendPointerToHandle(const void* block, char** to, int byteCount);

void reverseBytes2(void* bytes);
void reverseBytes4(void* bytes);
void reverseBytes8(void* bytes);

int lastMemoryError();

} // namespace kestrova

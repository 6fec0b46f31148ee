#include "Src/Environment/Memory.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/String.h"
#include "Src/Environment/tests/MemoryTestServices.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace kestrova {
namespace {

using fixtures::HostMemoryTest;
using MemoryTest = HostMemoryTest;

// Runs f and gives the message of the std::bad_alloc it threw ("" when it threw none).
template <typename F> std::string badAllocMessage(F f) {
    try {
        f();
    } catch (const std::bad_alloc& e) {
        return e.what();
    }
    // An empty result never equals "bad allocation", so the expectations below also fail when f
    // returns normally. An exception of another type is not caught here and ends the test.
    return "";
}

// The length comes from getHandleSize, so zero bytes count as content. Handles of size 0, whose
// block pointer is null, are checked by size alone and not passed here.
std::string bytesOf(char** handle) {
    return std::string(*handle, std::size_t(getHandleSize(handle)));
}

TEST_F(MemoryTest, PointerBlocksAreClearedResizedDuplicatedAndFreed) {
    char* p = allocatePointer(8);
    EXPECT_EQ(getPointerSize(p), 8);
    EXPECT_EQ(std::string(p, 8), std::string(8, '\0'));
    std::memcpy(p, "abcdefgh", 8);

    char* before = p;
    resizePointer(&p, 8); // same size: nothing
    EXPECT_EQ(p, before);
    resizePointer(&p, 3);
    EXPECT_EQ(getPointerSize(p), 3);
    EXPECT_EQ(std::string(p, 3), "abc");
    resizePointer(&p, 6); // growth reads as zero bytes, even where old bytes were
    // The explicit length 6 is needed: built from the literal alone, the expected string would end
    // at its first zero byte.
    EXPECT_EQ(std::string(p, 6), std::string("abc\0\0\0", 6));

    char* copy = duplicatePointer(p);
    EXPECT_NE(copy, p);
    EXPECT_EQ(std::string(copy, 6), std::string(p, 6));
    // Just p and its copy are live, so the shrink and the growth above left no extra block behind.
    EXPECT_EQ(memory().livePointers(), 2);

    // freePointer takes the address of the holder so that it can set it to null, which is what
    // makes the second call on p harmless.
    freePointer(&p);
    freePointer(&copy);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(copy, nullptr);
    freePointer(&p);      // null content: nothing
    freePointer(nullptr); // null holder: nothing
    EXPECT_EQ(duplicatePointer(nullptr), nullptr);
    EXPECT_EQ(getPointerSize(nullptr), 0);

    char* fresh = nullptr;
    resizePointer(&fresh, 4); // null content allocates
    EXPECT_EQ(getPointerSize(fresh), 4);
    freePointer(&fresh);
}

TEST_F(MemoryTest, RepeatedGrowthStaysInPlaceMostOfTheTime) {
    char* p = allocatePointer(1);
    int moves = 0;
    // Growing by one byte at a time is the worst case for moves. Doubling would need about 17
    // moves from 1 to 100000 bytes and a factor of 1.25 about 52, so the limit of 60 leaves room
    // for either but not for growth by fixed steps.
    for (int n = 2; n <= 100000; ++n) {
        char* before = p;
        resizePointer(&p, n);
        p[n - 1] = char('a' + n % 26);
        moves += p != before;
    }
    EXPECT_LT(moves, 60); // geometric room: a logarithmic number of moves
    EXPECT_EQ(getPointerSize(p), 100000);
    // 100000 % 26 is 4, so the last byte written is 'e'.
    EXPECT_EQ(p[99999], char('a' + 100000 % 26));
    freePointer(&p);
}

TEST_F(MemoryTest, HandlesKeepTheirIdentityAndBytesWhenResized) {
    char** h = allocateHandle(4);
    std::memcpy(*h, "wxyz", 4);
    char** same = h;
    // The char** stays the same while the block behind it may move from 4 to 1000 bytes. Callers
    // may keep the handle across a resize but must read *h again afterwards, as the next checks
    // do.
    resizeHandle(&h, 1000);
    EXPECT_EQ(h, same);
    EXPECT_EQ(getHandleSize(h), 1000);
    EXPECT_EQ(std::string(*h, 4), "wxyz");
    resizeHandle(&h, 2);
    EXPECT_EQ(bytesOf(h), "wx");

    char** d = duplicateHandle(h);
    EXPECT_EQ(bytesOf(d), "wx");
    freeHandle(&d);
    EXPECT_EQ(d, nullptr);

    char** empty = allocateHandle(0);
    EXPECT_EQ(getHandleSize(empty), 0); // its block pointer is null
    // Duplicating an empty handle gives null rather than a second empty handle. copyHandle
    // differs: a null source gives a new handle of size 0.
    EXPECT_EQ(duplicateHandle(empty), nullptr);
    EXPECT_EQ(duplicateHandle(nullptr), nullptr);
    EXPECT_EQ(getHandleSize(nullptr), 0);
    freeHandle(&empty);
    freeHandle(&h);
    freeHandle(nullptr);

    char** grown = nullptr;
    resizeHandle(&grown, 3); // null content allocates
    EXPECT_EQ(getHandleSize(grown), 3);
    freeHandle(&grown);
}

TEST_F(MemoryTest, HandlesAreMadeFromPointersCopiedAndAppended) {
    char* block = allocatePointer(5);
    std::memcpy(block, "hello", 5);

    char** whole = nullptr;
    pointerToHandle(block, &whole, 0); // 0: the whole block
    EXPECT_EQ(bytesOf(whole), "hello");
    char** part = nullptr;
    pointerToHandle(block, &part, 2);
    EXPECT_EQ(bytesOf(part), "he");
    char** none = nullptr;
    pointerToHandle(nullptr, &none, 7); // a null block gives an empty new handle
    // getHandleSize gives 0 for a null handle too, so the size check alone would not show that a
    // handle was made.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(getHandleSize(none), 0);
    char** untouched = nullptr;
    // 6 is more than the 5 bytes of the block. The request is refused before the holder is
    // touched, so there is nothing to free.
    EXPECT_EQ(badAllocMessage([&] { pointerToHandle(block, &untouched, 6); }), "bad allocation");
    EXPECT_EQ(untouched, nullptr);

    appendHandle(part, whole);
    EXPECT_EQ(bytesOf(part), "hehello");
    // Source and target are one block that may move as it grows. The 7 bytes must still become 14,
    // the second half equal to the first.
    appendHandle(part, part); // a handle appended to itself
    EXPECT_EQ(bytesOf(part), "hehellohehello");
    appendHandle(none, whole);
    EXPECT_EQ(bytesOf(none), "hello");

    // The source comes first here, while appendHandle takes the target first. The count 0 also
    // differs from pointerToHandle, where it stands for the whole block.
    appendPointerToHandle(block, whole, 0); // nothing
    appendPointerToHandle(block, whole, 3);
    EXPECT_EQ(bytesOf(whole), "hellohel");
    EXPECT_EQ(badAllocMessage([&] { appendPointerToHandle(block, whole, 6); }), "bad allocation");
    EXPECT_EQ(bytesOf(whole), "hellohel");

    char** copy = nullptr;
    copyHandle(whole, &copy);
    EXPECT_EQ(bytesOf(copy), "hellohel");
    char** copyOfEmpty = nullptr;
    copyHandle(nullptr, &copyOfEmpty); // an empty source gives a new handle of size 0
    ASSERT_NE(copyOfEmpty, nullptr);
    EXPECT_EQ(getHandleSize(copyOfEmpty), 0);
    EXPECT_EQ(badAllocMessage([&] { copyHandle(whole, nullptr); }), "bad allocation");

    // freeHandle needs the address of each holder, hence the list of char***.
    for (char*** h : {&whole, &part, &none, &copy, &copyOfEmpty})
        freeHandle(h);
    freePointer(&block);
}

TEST_F(MemoryTest, CopyClearAndByteReversal) {
    char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    char target[8] = {};
    copyMemory(target, bytes, 8);
    EXPECT_EQ(std::memcmp(target, bytes, 8), 0);
    // The first four bytes, 1 2 3 4, go to offset 2 of the same array. A plain forward byte copy
    // would read bytes it had just written and give 1 2 1 2 1 2 7 8 instead of 1 2 1 2 3 4 7 8.
    copyMemory(target + 2, target, 4); // overlapping ranges
    EXPECT_EQ(std::string(target, 8), std::string("\1\2\1\2\3\4\7\x08", 8));
    EXPECT_EQ(badAllocMessage([&] { copyMemory(nullptr, bytes, 1); }), "bad allocation");
    EXPECT_EQ(badAllocMessage([&] { copyMemory(target, nullptr, 1); }), "bad allocation");
    clearMemory(target, 8);
    EXPECT_EQ(std::string(target, 8), std::string(8, '\0'));

    // The reversals work in place and build on each other: 1 2 3 4 becomes 2 1 3 4, then 4 3 1 2,
    // and the last call turns all eight bytes round. Their order is part of the expected values.
    reverseBytes2(bytes);
    EXPECT_EQ(std::string(bytes, 2), "\2\1");
    reverseBytes4(bytes);
    EXPECT_EQ(std::string(bytes, 4), std::string("\4\3\1\2", 4));
    reverseBytes8(bytes);
    EXPECT_EQ(std::string(bytes, 8), std::string("\x08\7\6\5\2\1\3\4", 8));
}

TEST_F(MemoryTest, EveryHostFailureIsTheOneMemoryExceptionAndLeavesTheHolder) {
    // The armed failure is used up by the next allocation, which is why allocatePointer(4) below
    // succeeds without a reset.
    memory().failAllocation(1);
    EXPECT_EQ(badAllocMessage([] { allocatePointer(10); }), "bad allocation");
    EXPECT_NE(lastMemoryError(), 0);
    EXPECT_EQ(badAllocMessage([] { allocatePointer(-1); }), "bad allocation");

    char* p = allocatePointer(4);
    // A successful allocation sets the error back to 0, so the code describes the latest call and
    // has to be read before the next one.
    EXPECT_EQ(lastMemoryError(), 0);
    char* before = p;
    memory().failAllocationsOfSize(64);
    EXPECT_EQ(badAllocMessage([&] { resizePointer(&p, 64); }), "bad allocation");
    EXPECT_EQ(p, before);
    EXPECT_EQ(getPointerSize(p), 4);
    resizePointer(&p, 65); // another size still grows
    // A failure by size stays armed until it is cleared, unlike one set by count.
    memory().clearFailures();
    freePointer(&p);

    char** h = allocateHandle(2);
    char** held = h;
    memory().failAllocation(1);
    EXPECT_EQ(badAllocMessage([&] { resizeHandle(&h, 100); }), "bad allocation");
    EXPECT_EQ(h, held);
    EXPECT_EQ(getHandleSize(h), 2);
    // The first duplicate is allocation 1 and passes, the second is allocation 2 and fails, so
    // only first is left to free.
    memory().failAllocation(2); // the second allocation from now
    char** first = duplicateHandle(h);
    EXPECT_EQ(badAllocMessage([&] { duplicateHandle(h); }), "bad allocation");
    freeHandle(&first);
    freeHandle(&h);
}

// The stand-in's memory, reporting one block or handle to be of a size of its choosing.
class ReportedSize : public standin::Memory {
public:
    std::int64_t getPtrSize(const void* block) override {
        return block && block == pointer ? size : Memory::getPtrSize(block);
    }
    std::int64_t getHandleSize(char** h) override { return h && h == handle ? size : Memory::getHandleSize(h); }
    // Null turns the false report off, because the override tests for null before it compares.
    const void* pointer = nullptr;
    char** handle = nullptr;
    std::int64_t size = 0;
};

TEST_F(MemoryTest, SizesBeyondTheFrameworksRangeAreMemoryFailures) {
    ReportedSize reported;
    hostapi::MemoryServices* real = hostServices()->memory;
    hostServices()->memory = &reported;
    char* p = allocatePointer(4);
    char** h = allocateHandle(4);
    reported.pointer = p;
    reported.handle = h;
    // The sizes fail in different ways if cut to 32 bits: 1 << 31 is one above the largest int, 3
    // << 30 would turn negative, and 1 << 40 would turn into 0 and look like an empty block.
    for (std::int64_t size : {std::int64_t(1) << 31, std::int64_t(3) << 30, std::int64_t(1) << 40}) {
        reported.size = size;
        EXPECT_EQ(badAllocMessage([&] { getPointerSize(p); }), "bad allocation") << size;
        EXPECT_EQ(badAllocMessage([&] { getHandleSize(h); }), "bad allocation") << size;
    }
    // A block whose new length would not fit the framework's sizes is refused before anything changes.
    reported.size = std::numeric_limits<int>::max() - 2;
    MemoryBlock block;
    block.adopt(h);
    // The reported size is 2147483645, and 5 more bytes give 2147483650, above the int maximum of
    // 2147483647.
    EXPECT_EQ(badAllocMessage([&] { block.append("12345", 5); }), "bad allocation");
    EXPECT_EQ(block.getHandle(), h);
    reported.size = 0;
    reported.handle = nullptr;
    EXPECT_EQ(block.getSize(), 4);
    block.append("ab", 2);
    EXPECT_EQ(block.getSize(), 6);
    reported.pointer = nullptr;
    freePointer(&p);
    // The handle is taken out and freed while reported is still installed. Otherwise the
    // destructor of block would free it after the real memory is back in place.
    char** own = block.releaseHandle();
    freeHandle(&own);
    hostServices()->memory = real;
}

TEST(MemoryWithoutHostTest, AllocationWithoutAHostIsTheMemoryException) {
    hostapi::ServiceTable* previous = hostServices();
    setHostServices(nullptr);
    EXPECT_EQ(badAllocMessage([] { allocatePointer(1); }), "bad allocation");
    EXPECT_EQ(badAllocMessage([] { String s("a text too long to live inside the object"); }), "bad allocation");
    String empty; // owns nothing, needs no host
    EXPECT_TRUE(empty.isEmpty());
    String word("text"); // a short text lives inside the object
    EXPECT_EQ(word, "text");
    setHostServices(previous);
}

TEST_F(MemoryTest, MemoryBlockOwnsOneHandle) {
    MemoryBlock empty(0);
    EXPECT_EQ(empty.getHandle(), nullptr);
    EXPECT_EQ(empty.getSize(), 0);
    MemoryBlock none(nullptr, 5);
    EXPECT_EQ(none.getHandle(), nullptr);

    MemoryBlock block("abc", 3);
    EXPECT_EQ(block.getSize(), 3);
    block.append("defg", 4);
    EXPECT_EQ(bytesOf(block.getHandle()), "abcdefg");
    // The source lies inside the block that grows from 7 to 9 bytes. If the block moves, the
    // pointer passed in no longer holds, so "bc" must survive the move.
    block.append(block.getData() + 1, 2); // its own bytes
    EXPECT_EQ(bytesOf(block.getHandle()), "abcdefgbc");
    block.resize(2);
    EXPECT_EQ(bytesOf(block.getHandle()), "ab");

    MemoryBlock copy(block);
    EXPECT_NE(copy.getHandle(), block.getHandle());
    EXPECT_EQ(bytesOf(copy.getHandle()), "ab");
    copy = copy; // self-assignment keeps it
    EXPECT_EQ(bytesOf(copy.getHandle()), "ab");
    copy = empty;
    EXPECT_EQ(copy.getHandle(), nullptr);
    copy = block;
    EXPECT_EQ(bytesOf(copy.getHandle()), "ab");

    MemoryBlock* cloned = block.clone();
    EXPECT_EQ(bytesOf(cloned->getHandle()), "ab");
    delete cloned;

    char** other = allocateHandle(1);
    block.adopt(other);
    EXPECT_EQ(block.getHandle(), other);
    block.adopt(other); // the same handle is kept, not freed
    EXPECT_EQ(block.getSize(), 1);
    // One handle belongs to copy and one to block, which shows that adopt freed the handle block
    // held before.
    EXPECT_EQ(memory().liveHandles(), 2);

    char** released = block.releaseHandle();
    EXPECT_EQ(block.getHandle(), nullptr);
    EXPECT_EQ(memory().liveHandles(), 2); // the caller owns it now
    MemoryBlock lender;
    lender.setHandle(released);
    EXPECT_EQ(lender.releaseHandle(), released); // a lent handle goes back before destruction
    freeHandle(&released);
}

TEST_F(MemoryTest, FailedMemoryBlockConstructionOwnsNothing) {
    // No destructor runs for an object whose constructor throws, so a handle left by the
    // constructor would show up in the fixture's count.
    memory().failAllocation(1);
    EXPECT_EQ(badAllocMessage([] { MemoryBlock b(16); }), "bad allocation");
    MemoryBlock block("xy", 2);
    memory().failAllocation(1);
    EXPECT_EQ(badAllocMessage([&] { block.append("z", 1); }), "bad allocation");
    EXPECT_EQ(bytesOf(block.getHandle()), "xy");
}

TEST_F(MemoryTest, StringsAndHandles) {
    String text("h\xC3\xA9llo");
    char** h = nullptr;
    text.copyToHandle(&h);
    // The é takes two bytes, so the text has 6 bytes, and the closing 0 is stored as the seventh.
    EXPECT_EQ(getHandleSize(h), 7);
    EXPECT_EQ(std::string(*h, 7), std::string("h\xC3\xA9llo\0", 7));
    String("x").copyToHandle(&h); // the handle held is replaced
    EXPECT_EQ(std::string(*h, 2), std::string("x\0", 2));
    EXPECT_EQ(memory().liveHandles(), 1);

    String back("previous");
    copyHandleToString(h, back);
    EXPECT_EQ(back, "x");
    resizeHandle(&h, 3);
    // These three bytes have no closing 0, so the handle's size alone must limit the read.
    std::memcpy(*h, "a\xC3\xA9", 3);
    resizeHandle(&h, 2); // cuts the two-byte character: only whole characters are taken
    copyHandleToString(h, back);
    EXPECT_EQ(back, "a");
    char** empty = allocateHandle(0);
    copyHandleToString(empty, back);
    EXPECT_TRUE(back.isEmpty());
    freeHandle(&empty);
    freeHandle(&h);
}

} // namespace
} // namespace kestrova

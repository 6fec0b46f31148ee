#pragma once
// System: the services the add-ons take from the operating system rather than from the host application:
// well-known folders, opening a document with its program, key state, registry values and the host clock.
#include <cstdint>

#include "Src/Environment/DateTime.h"
#include "Src/Environment/String.h"

namespace kestrova {

class Directory;

class System {
public:
    // Folders: a new Directory (the caller owns it), null on any error.
    static Directory* getUserAppDataFolder();
    static Directory* getCommonAppDataFolder();
    static Directory* getIOSpecialFolder17();
    static Directory* getIOSpecialFolder4();
    static Directory* getIOSpecialFolder6();
    static Directory* getHostSpecialFolder6();
    static Directory* getHostSpecialFolder7();
    // The system's folder of installed programs.
    static Directory* getProgramsFolder();

    // Opens a document, folder or web address with its program; true when the launch succeeded.
    static bool shellOpen(const String& path);
    // Starts path with one argument, each without its enclosing double quotes.
    static bool shellOpen(const String& path, const String& parameters);

    // Host key codes: 0 backspace, 1 space, 2 the Alt key; any other code is never down.
    static bool isKeyDown(int hostKeyCode);

    // Registry values under "SOFTWARE\<company>\<product>", per user or for the machine, in a view
    // (0 the 64-bit view, 1 the 32-bit view, other the default).
    static bool setRegistryString(const String& company, const String& product, const String& valueName,
                                  const String& value, bool perUser, int view);
    static bool getRegistryString(const String& company, const String& product, const String& valueName, String& value,
                                  bool perUser, int view);

    static void getHostTime(DateTime& out);
    static std::uint16_t getPlatformSign() { return 0x5757; } // 'WW'; 'MM' marks the other platform's data
};

} // namespace kestrova

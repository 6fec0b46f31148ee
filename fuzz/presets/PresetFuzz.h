#pragma once
// What the preset fuzz targets share: the stand-in's services, the four test preset types registered
// once, a configuration that maps legacy names, and XML text written and read.
#include "FuzzHost.h"
#include "TestPresets.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "presets/KestrovaLibrary.h"
#include "presets/PresetDatabase.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <cstdlib>
#include <string>

namespace presetsfuzz {

using namespace kestrova;

inline const char kConfiguration[] = R"(<kestrovaLibrary version="1"><presetList>
<preset type="testWall" menuName="styleList"><keyParameter name="styleKey"/><settingList>
<setting field="thickness"><parameter name="thickA"/><legacy name="thickList"/></setting>
<setting field="frame"><parameter name="frameKey"/></setting></settingList></preset>
<preset type="testFrame" menuName="frameList"><keyParameter name="frameKey"/><settingList>
<setting field="wall"><parameter name="styleKey"/></setting></settingList></preset>
</presetList></kestrovaLibrary>)";

inline bool readInto(const std::string& text, XMLShipping* target) {
    DataBufferIn in(text.data(), static_cast<int>(text.size()), 99);
    XMLReader reader(&in);
    return reader.read(target);
}

inline std::string textOf(XMLShipping* root) {
    String out;
    {
        DataBufferOut buffer(&out);
        XMLWriter writer(&buffer);
        if (!writer.write(root, false, false, false, false))
            std::abort();
    }
    return std::string(out.getText(), static_cast<std::size_t>(out.getByteLength()));
}

// The services and the registry, once per process.
inline void install() {
    fuzzhost::install();
    static const bool registered = [] {
        PresetDatabase::registerType(new presetstest::TestWall(), String("Wall Styles"), String("Walls"), 1);
        PresetDatabase::registerType(new presetstest::TestDoor(), String("Door Styles"), String("Doors"), 2);
        PresetDatabase::registerType(new presetstest::TestTrim(), String("Trim Styles"), String(), 0);
        PresetDatabase::registerType(new presetstest::TestFrame(), String("Frame Styles"), String(), 1);
        return true;
    }();
    (void)registered;
}

// Written text that reads back into a fresh object of the class writes the same text again.
template <class T> void checkRoundTrip(const std::string& written) {
    T again;
    if (!readInto(written, &again) || textOf(&again) != written)
        std::abort();
}

} // namespace presetsfuzz

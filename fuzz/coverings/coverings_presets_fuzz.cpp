// Arbitrary text (records of the fourteen preset types and of unknown types, fields with any children,
// attributes and texts) read into a preset database as the project stores it, and written back.
#include "FuzzHost.h"
#include "data/CoveringPresets.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "presets/AttributePresets.h"
#include "presets/PresetDatabase.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kestrova;

namespace {

bool readInto(const std::string& text, XMLShipping* target) {
    DataBufferIn in(text.data(), static_cast<int>(text.size()), 99);
    XMLReader reader(&in);
    return reader.read(target);
}

std::string textOf(XMLShipping* root) {
    String out;
    {
        DataBufferOut buffer(&out);
        XMLWriter writer(&buffer);
        if (!writer.write(root, false, false, false, false))
            std::abort();
    }
    return std::string(out.getText(), static_cast<std::size_t>(out.getByteLength()));
}

void install() {
    fuzzhost::install();
    static const bool registered = [] {
        int n = 0;
        const auto add = [&n](PresetRecord* preset) {
            PresetDatabase::registerType(preset, String(("Type " + std::to_string(++n)).c_str()), String(), 2);
        };
        add(new LineAttributesPreset);
        add(new SectionAttributesPreset);
        add(new TextStylePreset);
        add(new ViewAttributesPreset);
        add(new RoofCladdingPreset);
        add(new RoofFramingPreset);
        add(new RoofEdgeBoardsPreset);
        add(new RoofSoffitPreset);
        add(new RoofFlashingPreset);
        add(new RoofGutterPreset);
        add(new RoofDownpipePreset);
        add(new WallCladdingPreset);
        add(new HorizontalTrimsPreset);
        add(new OpeningTrimsPreset);
        return true;
    }();
    (void)registered;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    install();
    PresetDatabase database;
    if (!readInto(std::string(reinterpret_cast<const char*>(data), size), &database))
        return 0;
    for (const auto& entry : database)
        if (!entry.second)
            std::abort();
    // Written text reads back with every record (numbers round to six decimals, so large angles need
    // not write the same digits twice).
    PresetDatabase again;
    if (!readInto(textOf(&database), &again) || again.size() != database.size())
        std::abort();
    return 0;
}

#pragma once
// A host with memory and text services for the shipping tests, and helpers that write a shipping
// tree to text and read text into one.
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/String.h"
#include "shipping/XMLProxies.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"
#include "standin/CharConversion.h"
#include "standin/MemoryAndUnicode.h"

#include <gtest/gtest.h>

#include <string>

namespace shippingtest {

using kestrova::String;

class ShippingTest : public ::testing::Test {
protected:
    void SetUp() override {
        services_.table()->charConversion = &conversion_;
        kestrova::setHostServices(services_.table());
    }
    void TearDown() override { kestrova::setHostServices(nullptr); }

    static std::string writeXml(kestrova::XMLShipping* root, bool declaration, bool indent, bool pretty,
                                bool* ok = nullptr) {
        String text;
        bool result;
        {
            kestrova::DataBufferOut out(&text);
            kestrova::XMLWriter writer(&out);
            result = writer.write(root, declaration, indent, pretty, false);
        }
        if (ok)
            *ok = result;
        return std::string(text.getText(), static_cast<std::size_t>(text.getByteLength()));
    }
    static std::string writeFile(kestrova::XMLShipping* root) { return writeXml(root, true, true, true); }
    static std::string writeMemory(kestrova::XMLShipping* root) { return writeXml(root, false, false, false); }

    static bool readXml(const std::string& text, kestrova::XMLShipping* target) {
        kestrova::DataBufferIn in(text.data(), static_cast<int>(text.size()), 99);
        kestrova::XMLReader reader(&in);
        return reader.read(target);
    }

    standin::BasicServices services_;
    standin::CharConversion conversion_;
};

inline std::string str(const String& s) {
    return std::string(s.getText(), static_cast<std::size_t>(s.getByteLength()));
}

} // namespace shippingtest

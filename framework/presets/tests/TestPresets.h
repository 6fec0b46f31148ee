#pragma once
// The test product's preset classes. "testWall": viewPen (integer), thickness (real), slope (angle),
// finish (text) and frame (an ID field with the child "testFrame"); built as a child it has no children.
// "testFrame": framePen, and when it is not a child, the child "wall" (a child "testWall").
// "testDoor" and "testTrim": one text field each.
#include "presets/PresetRecord.h"

#include <memory>

namespace presetstest {

using namespace kestrova;

class TestFrame;

// A setting handed out by a record, owned for the rest of the expression.
inline std::unique_ptr<Setting> owned(Setting* setting) {
    return std::unique_ptr<Setting>(setting);
}

class TestWall : public PresetRecord {
public:
    explicit TestWall(bool child = false, const String& name = String());
    TestWall(const TestWall& other) = default;
    TestWall* clone() const override { return new TestWall(*this); }
    const char* getName() const override { return "testWall"; }
};

class TestFrame : public PresetRecord {
public:
    explicit TestFrame(bool child = false, const String& name = String()) : PresetRecord(child, name) {
        addField(String("framePen"), new Int32Field(1, 1));
        if (!child)
            addChild(String("wall"), new TestWall(true));
    }
    TestFrame(const TestFrame& other) = default;
    TestFrame* clone() const override { return new TestFrame(*this); }
    const char* getName() const override { return "testFrame"; }
};

inline TestWall::TestWall(bool child, const String& name) : PresetRecord(child, name) {
    addField(String("viewPen"), new Int32Field(1, 1));
    addField(String("thickness"), new RealField(0.3, 1));
    addField(String("slope"), new AngleField(0.0, 1));
    addField(String("finish"), new StringField(String(), 1));
    if (child)
        addField(String("frame"), new IDField(Guid(), 1));
    else
        addChild(String("frame"), new TestFrame(true));
}

class TestDoor : public PresetRecord {
public:
    explicit TestDoor(bool child = false, const String& name = String()) : PresetRecord(child, name) {
        addField(String("leaf"), new StringField(String(), 1));
    }
    TestDoor(const TestDoor& other) = default;
    TestDoor* clone() const override { return new TestDoor(*this); }
    const char* getName() const override { return "testDoor"; }
};

class TestTrim : public PresetRecord {
public:
    explicit TestTrim(bool child = false, const String& name = String()) : PresetRecord(child, name) {
        addField(String("profile"), new StringField(String(), 1));
    }
    TestTrim(const TestTrim& other) = default;
    TestTrim* clone() const override { return new TestTrim(*this); }
    const char* getName() const override { return "testTrim"; }
};

} // namespace presetstest

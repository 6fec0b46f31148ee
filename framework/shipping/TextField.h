#pragma once
// TextField: one value of a delimited text table.
#include "Src/Environment/String.h"

#include <cstddef>

namespace kestrova {

class TextField {
public:
    TextField() = default;
    explicit TextField(const String& text) : text(text) {}
    TextField(const TextField& other) = default;
    TextField& operator=(const TextField& other) = default;
    virtual ~TextField() = default;

    virtual TextField* clone() const { return new TextField(*this); }

    // A table holds millions of fields: fields of this class are cut from shared slabs (a slab goes back
    // when its last field goes), derived classes of another size from the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* field, std::size_t size) noexcept;

    // Numbers and booleans are read from the text as standard stream extraction reads them (leading white
    // space skipped; booleans as the digits 0 and 1); the target keeps what the extraction leaves, 0 when
    // nothing could be read.
    virtual void get(unsigned short& value) const;
    virtual void get(String& value) const { value = text; }
    virtual void get(double& value) const;
    virtual void get(unsigned int& value) const;
    virtual void get(int& value) const;
    virtual void get(short& value) const;
    virtual void get(bool& value) const;

    // The text becomes the value as standard stream insertion writes it (6 significant digits for a double,
    // 1 or 0 for a boolean).
    virtual void set(const String& value) { text = value; }
    virtual void set(double value);
    virtual void set(unsigned int value);
    virtual void set(int value);
    virtual void set(short value);
    virtual void set(bool value);

    virtual const String& getText() const { return text; }
    virtual bool isEmpty() const { return text.isEmpty(); }

    String text;
};

} // namespace kestrova

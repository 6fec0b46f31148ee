#include "shipping/TextField.h"

#include "shipping/TextFieldSlabs.h"

#include <locale>
#include <sstream>
#include <string>

namespace kestrova {
namespace {

template <class T> void extract(const String& text, T& value) {
    std::istringstream in(std::string(text.getText(), static_cast<std::size_t>(text.getByteLength())));
    in.imbue(std::locale::classic());
    in >> value;
}

template <class T> void insert(String& text, T value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    const std::string s = out.str();
    text.assign(s.data(), static_cast<int>(s.size()));
}

} // namespace

// Fields of this class come from slabs, derived classes of another size from the general heap.
void* TextField::operator new(std::size_t size) {
    if (size != sizeof(TextField))
        return ::operator new(size);
    return detail::Slabs<TextField>::take();
}

void TextField::operator delete(void* field, std::size_t size) noexcept {
    if (!field)
        return;
    if (size != sizeof(TextField)) {
        ::operator delete(field);
        return;
    }
    detail::Slabs<TextField>::give(field);
}

void TextField::get(unsigned short& value) const {
    extract(text, value);
}
void TextField::get(double& value) const {
    extract(text, value);
}
void TextField::get(unsigned int& value) const {
    extract(text, value);
}
void TextField::get(int& value) const {
    extract(text, value);
}
void TextField::get(short& value) const {
    extract(text, value);
}
void TextField::get(bool& value) const {
    extract(text, value);
}

void TextField::set(double value) {
    insert(text, value);
}
void TextField::set(unsigned int value) {
    insert(text, value);
}
void TextField::set(int value) {
    insert(text, value);
}
void TextField::set(short value) {
    insert(text, value);
}
void TextField::set(bool value) {
    insert(text, value);
}

} // namespace kestrova

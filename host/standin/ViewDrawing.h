#pragma once
// A drawing of a view of the project, as a person would look at it: the view's elements drawn onto a
// recording context of the drawing area over a new white image, so that its calls can be checked and
// rasterised into a PNG.
#include <cstdint>
#include <memory>

#include "standin/DatabaseRegistry.h"
#include "standin/NativeContext.h"

namespace standin {

class Host;

// The elements whose home is the view, fitted with a small margin into an image `width` pixels wide
// (its height from the elements' extent), y up: a placed object as its part's named behaviour outlines
// it, else as its box with its part's name; linear dimensions as witness lines, the dimension line
// between the outermost feet, a tick at each foot and the distance between neighbouring feet (metres,
// three decimals); texts, lines, arcs and polylines as they are; walls as their boxes. Null without elements.
std::shared_ptr<DrawRecord> drawView(Host& host, const DatabaseRef& view, std::int32_t width);

} // namespace standin

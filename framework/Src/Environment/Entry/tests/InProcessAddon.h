#pragma once
// What the in-process add-on of these tests counts.
namespace inprocess {
extern int projectEvents; // project notifications its subscriber received
extern int created;       // add-on objects made
} // namespace inprocess

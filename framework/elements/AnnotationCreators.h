#pragma once
// The creators of the drafting and annotation element classes, registered in the element registry's
// main list by each add-on's initialise, before the add-on's own creators.

namespace kestrova {

void registerAnnotationCreators();

} // namespace kestrova

#pragma once
// The stand-in project with the annotation element creators registered, and the floor plan.
#include "elements/AnnotationCreators.h"
#include "elements/Element.h"
#include "model/Views.h"
#include "model/tests/ProjectFixture.h"

namespace kestrova::testing {

class AnnotationFixture : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        registerAnnotationCreators();
    }
    void TearDown() override {
        Element::releaseCreatorLists();
        ProjectFixture::TearDown();
    }
    Plan& plan() { return *project().getPlan(); }
};

} // namespace kestrova::testing

#pragma once
// LabelManager: keynote labels follow the elements they describe. Within one host batch of element
// notifications it collects the elements edited with a transformation and the deleted ones; when the batch
// ends it applies each edit to the keynote labels related to the edited elements (a wall's doors and
// windows included) and deletes the keynote labels of the deleted elements. It writes inside the
// notification, without an undo step of its own, and never consumes an event.
#include <memory>
#include <vector>

#include "elements/DatabaseSubscriber.h"
#include "model/ElementLinkList.h"

namespace kestrova {
class Drawing;
class EditManager;
class Transformation;
} // namespace kestrova

namespace keynotes {

class LabelManager : public kestrova::DatabaseSubscriber {
public:
    // The edits of one batch, grouped by equal transformation in the order they first appeared.
    class EditGroupList {
    public:
        struct EditGroup {
            std::shared_ptr<kestrova::Transformation> transformation;
            std::shared_ptr<kestrova::ElementLinkList> links;
        };

        // Takes the transformation; it joins the group of an equal one when there is one.
        void add(std::unique_ptr<kestrova::Transformation> transformation, const kestrova::ElementLink& link);
        // Moves the keynote labels of every edited element by its group's transformation; empties the list.
        void moveRelatedLabels();
        void clear() { groups_.clear(); }
        bool empty() const { return groups_.empty(); }
        const std::vector<EditGroup>& getGroups() const { return groups_; }

    private:
        void moveLabelsOf(kestrova::Drawing& drawing, const kestrova::ElementLink& link,
                          const kestrova::Transformation& transformation, kestrova::EditManager& editor,
                          const std::vector<kestrova::Guid>& edited);
        std::vector<EditGroup> groups_;
    };

    // The links of the elements deleted in the batch, in notification order.
    class DeleteList : public kestrova::ElementLinkList {
    public:
        DeleteList() : kestrova::ElementLinkList(DefaultCapacity) {}
        // Deletes the keynote labels of the deleted elements that are not deleted with them; empties the list.
        void deleteRelatedLabels();
    };

    LabelManager() : kestrova::DatabaseSubscriber(kestrova::ElementLink(), false) {}
    ~LabelManager() override = default;

    bool handleElementEvent(kestrova::DatabaseEvent& event) override;
    bool isInBatch() const { return groups_ != nullptr; }

private:
    std::unique_ptr<EditGroupList> groups_;
    std::unique_ptr<DeleteList> deleted_;
};

} // namespace keynotes

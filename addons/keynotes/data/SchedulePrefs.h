#pragma once
// The keynote schedules' preferences: the user's last choices in the schedule dialogs with the page
// margin of a schedule ('SCHP', user file), and the project's schedule templates ('TMPP'): a default
// template and one template per master layout, each giving a new schedule its layer and its
// library-part parameter values.
#include "data/KeynoteList.h"
#include "exchange/Schedule.h"

#include "Src/Environment/String.h"
#include "libraryparts/ParameterList.h"
#include "model/ElementLink.h"
#include "shipping/Package.h"
#include "shipping/ShippingText.h"

#include <cstdint>
#include <memory>

namespace kestrova {
class Cube;
class Element;
class Layout;
} // namespace kestrova

namespace keynotes {

// Offsets of a schedule from the printable margins of its layout, in the unit of the box they are
// applied to. Element "pageMargin".
class PageMargin : public kestrova::XMLAssembly {
public:
    explicit PageMargin(double left = 0, double right = 0, double lower = 0, double upper = 0)
        : left(left), right(right), lower(lower), upper(upper) {}
    PageMargin(const PageMargin& other)
        : Shipping(other), XMLShipping(other), XMLAssembly(other), left(other.left), right(other.right),
          lower(other.lower), upper(other.upper) {}
    PageMargin& operator=(const PageMargin& other);

    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    std::uint64_t getCount() const override { return 4; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    void clear() override { left = right = lower = upper = 0; }
    const char* getName() const override { return "pageMargin"; }

    // Every offset within 1e-5 of 0.
    bool isZero() const;
    // Shrinks the box in plan by each offset that is smaller than the box's extent at that moment
    // (left and lower from the minimum corner first, then right and upper); false when one did not fit.
    bool applyTo(kestrova::Cube& box) const;

    double left;
    double right;
    double lower;
    double upper;
};

// 'SCHP' (user file): the schedule dialogs' last choices.
class SchedulePrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = 0x53434850; // 'SCHP'

    SchedulePrefs() { clear(); }
    SchedulePrefs(const SchedulePrefs& other);

    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    Package* clone() const override { return new SchedulePrefs(*this); }
    bool assign(const Package& other) override;
    std::uint32_t getCode() const override { return kCode; }
    std::uint64_t getCount() const override { return 6; }
    // The margin is written only when it is not zero.
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    // The five values and the key list; the margin stays.
    void clear() override;
    const char* getName() const override { return "schedulePrefs"; }

    bool current = true;        // the current layout only, else every (scheduled) layout
    bool onlyNoted = true;      // only layouts with visible keynote labels
    bool isFitToLayout = false; // fill the page, over several pages when needed
    Schedule::Criteria criteria = Schedule::singleLayout;
    bool external = false; // handed on to a new schedule's attachment
    PageMargin margin;
    // In memory only: the keynotes chosen for a custom schedule.
    KeynoteList scheduleKeynotes;
};

// 'TMPP' (project): the schedule templates. Copies share the default template and the map.
class TemplatePrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = 0x544D5050; // 'TMPP'

    // A schedule's layer and parameter values. Element "scheduleTemplate".
    class ScheduleTemplate : public kestrova::XMLAssembly {
    public:
        ScheduleTemplate() = default;
        // The parameter list is shared with other.
        ScheduleTemplate(const ScheduleTemplate& other)
            : Shipping(other), XMLShipping(other), XMLAssembly(other), layerIndex(other.layerIndex),
              layerName(other.layerName), parameters(other.parameters) {}
        ScheduleTemplate& operator=(const ScheduleTemplate& other);

        // "parameters" makes an empty list when there is none.
        kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
        std::uint64_t getCount() const override { return 3; }
        kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
        void clear() override;
        // After a read: an empty parameter list falls back to layer 1; a stored layer index that names a
        // layer wins, else a stored name that names one; else layer 1. Always true.
        bool validate() override;
        const char* getName() const override { return "scheduleTemplate"; }

        // The element's layer and, when it has library-part parameters, a copy of them.
        void capture(kestrova::Element& element);
        // Gives the schedule the layer and the values of the parameters of the same name (the sizes
        // included; rows may change, columns not).
        void applyTo(kestrova::Element& schedule) const;

        std::int16_t layerIndex = 1;
        String layerName;
        std::shared_ptr<kestrova::ParameterList> parameters;
    };

    // The templates of the master layouts, keyed by the master layout's link. Element "masterTemplates".
    class MasterTemplateMap;

    TemplatePrefs() { clear(); }
    TemplatePrefs(const TemplatePrefs& other)
        : Shipping(other), XMLShipping(other), Package(other), isDefault(other.isDefault),
          defaultTemplate(other.defaultTemplate), masterTemplates(other.masterTemplates) {}

    // "defaultTemplate" and "masterTemplates" make what is missing before they answer.
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    Package* clone() const override { return new TemplatePrefs(*this); }
    bool assign(const Package& other) override;
    std::uint32_t getCode() const override { return kCode; }
    std::uint64_t getCount() const override { return 3; }
    // The templates are members only when they exist.
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    // isDefault set; this copy lets go of the templates.
    void clear() override;
    const char* getName() const override { return "templatePrefs"; }

    // False when there is no default template; else applies it.
    bool applyDefaultTemplate(kestrova::Element& schedule) const;
    // False when the layout's master layout has no template; else applies it.
    bool applyMasterTemplate(const kestrova::Layout& layout, kestrova::Element& schedule) const;
    // Captures the default template (made when missing) from the schedule.
    void setDefaultTemplate(kestrova::Element& schedule);
    // Captures the template of the layout's master layout (made when missing) from the schedule; nothing
    // for a layout without a master layout.
    void setMasterTemplate(const kestrova::Layout& layout, kestrova::Element& schedule);

    bool isDefault = true; // new schedules take the default template, else their master layout's
    std::shared_ptr<ScheduleTemplate> defaultTemplate;
    std::shared_ptr<MasterTemplateMap> masterTemplates;
};

// The template of one master layout. Element "master" with the master's Guid as the attribute "guid".
class MasterTemplate : public kestrova::XMLAssembly {
public:
    MasterTemplate() = default;
    MasterTemplate(const MasterTemplate& other)
        : Shipping(other), XMLShipping(other), XMLAssembly(other), guid_(other.guid_), template_(other.template_) {}
    MasterTemplate& operator=(const MasterTemplate&) = delete;
    virtual MasterTemplate* clone() const { return new MasterTemplate(*this); }

    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    std::uint64_t getCount() const override { return 2; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    void clear() override;
    const char* getName() const override { return "master"; }

    // The master layout's link (master-layout kind, storey 0).
    kestrova::DrawingLink getMasterLink() const;
    void setMaster(const kestrova::DrawingLink& link) { guid_ = link.getGuid(); }
    const Guid& getGuid() const { return guid_; }
    TemplatePrefs::ScheduleTemplate& getTemplate() { return template_; }
    const TemplatePrefs::ScheduleTemplate& getTemplate() const { return template_; }

private:
    Guid guid_;
    TemplatePrefs::ScheduleTemplate template_;
};

class TemplatePrefs::MasterTemplateMap : public kestrova::Map<kestrova::DrawingLink, MasterTemplate>,
                                         public kestrova::XMLMap {
public:
    MasterTemplateMap() = default;
    MasterTemplateMap(const MasterTemplateMap& other)
        : Shipping(other), XMLShipping(other), Map(other), XMLMap(other) {}

    // Any child element is read as a template; it is kept when its master has no entry yet.
    kestrova::Shipping* makeItem(const String& name, const String& prefix) override;
    bool insertItem(kestrova::Shipping* item) override;
    std::uint64_t getCount() const override { return size(); }
    // One "master" per entry, in key order.
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    void clear() override { deleteAll(); }
    const char* getName() const override { return "masterTemplates"; }

    // The entry of the link, made when missing.
    MasterTemplate& findOrInsert(const kestrova::DrawingLink& link);
};

} // namespace keynotes

// Criteria read as a name, or as the number of the older form: 0 and 1 as they are, 2 and 3 as
// singleLayout, a greater number refused; a name that is none of the five leaves the value as it was.
template <> struct kestrova::ShippingText<keynotes::Schedule::Criteria> {
    static constexpr const char* names[] = {"all", "project", "allLayouts", "singleLayout", "custom"};
    static bool write(const keynotes::Schedule::Criteria& value, String& out);
    static bool read(const String& text, keynotes::Schedule::Criteria& value);
    static keynotes::Schedule::Criteria empty() { return keynotes::Schedule::all; }
};

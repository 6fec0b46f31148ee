#pragma once
// Navigator: the project's navigator tree, made empty on first use. Its maps and items come with the
// navigator's own operations.
namespace kestrova {

class Project;

class Navigator {
public:
    explicit Navigator(Project* project) : project(project) {}
    virtual ~Navigator() = default;
    Project* getProject() const { return project; }

private:
    Project* project;
};

} // namespace kestrova

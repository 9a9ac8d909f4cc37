#pragma once

namespace Engine {

class SceneObject;

/// An asset that stands for a dormant object to copy, such as a loaded model. Scene and template files may name
/// one as a `template`; the asset keeps the object for as long as it is loaded.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    virtual const SceneObject& TemplateObject() const = 0;
};

}  // namespace Engine

#pragma once

#include "engine/base/color.h"
#include "game/core/reflection_utils.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Marks for how authoring shows fields. They keep their settings and change nothing at run time.
namespace Korvane {

/// A note shown above a field.
class InspectorHelpBox : public ReflectionAttribute {
public:
    enum class Type : uint8_t { None = 0, Info = 1, Warning = 2, Error = 3 };

    InspectorHelpBox(std::string text, Type type) : text(std::move(text)), type(type) {}

    std::string text;
    Type type;
};

/// Titles each element of a list by the member `variableName`. A running build keeps only the name: both colours
/// are then black.
class ArrayElementTitleAttribute : public ReflectionAttribute {
public:
    explicit ArrayElementTitleAttribute(std::string variableName);
    ArrayElementTitleAttribute(std::string variableName, std::span<const float> nullColorValue,
                               std::span<const float> notNullColorValue);
    ArrayElementTitleAttribute(std::string variableName, std::span<const float> nullColorValue,
                               std::span<const float> notNullColorValue, std::span<const float> nullColorValueDark,
                               std::span<const float> notNullColorValueDark);

    /// Four or more values: red, green, blue, alpha; exactly three: alpha 1; fewer: black.
    static Engine::Color GetColor(std::span<const float> values);

    std::string variableName;
    Engine::Color nullColor = Engine::Color::Black();
    Engine::Color notNullColor = Engine::Color::Black();
};

/// Shows the field only while another field has a given value.
class BaseShowConditionalAttribute : public ReflectionAttribute {
public:
    explicit BaseShowConditionalAttribute(std::string conditionFieldName)
        : conditionFieldName(std::move(conditionFieldName))
    {}

    std::string conditionFieldName;
};

class BoolShowConditionalAttribute : public BaseShowConditionalAttribute {
public:
    BoolShowConditionalAttribute(std::string conditionFieldName, bool conditionValue)
        : BaseShowConditionalAttribute(std::move(conditionFieldName)), conditionValue(conditionValue)
    {}

    bool conditionValue;
};

class IntShowConditionalAttribute : public BaseShowConditionalAttribute {
public:
    IntShowConditionalAttribute(std::string conditionFieldName, int32_t conditionValue)
        : BaseShowConditionalAttribute(std::move(conditionFieldName)), conditionValues{conditionValue}
    {}
    IntShowConditionalAttribute(std::string conditionFieldName, std::vector<int32_t> conditionValues)
        : BaseShowConditionalAttribute(std::move(conditionFieldName)), conditionValues(std::move(conditionValues))
    {}

    std::vector<int32_t> conditionValues;
};

class StringShowConditionalAttribute : public BaseShowConditionalAttribute {
public:
    StringShowConditionalAttribute(std::string conditionFieldName, std::string conditionValue)
        : BaseShowConditionalAttribute(std::move(conditionFieldName)), conditionValues{std::move(conditionValue)}
    {}
    StringShowConditionalAttribute(std::string conditionFieldName, std::vector<std::string> conditionValues)
        : BaseShowConditionalAttribute(std::move(conditionFieldName)), conditionValues(std::move(conditionValues))
    {}

    std::vector<std::string> conditionValues;
};

/// Groups fields under a foldable heading.
class CategoryAttribute : public ReflectionAttribute {
public:
    CategoryAttribute(std::string category, bool isFoldoutByDefault = true)
        : CategoryAttribute(0, std::move(category), isFoldoutByDefault)
    {}
    CategoryAttribute(int32_t order, std::string category, bool isFoldoutByDefault = true)
        : order(order), category(std::move(category)), isFoldoutByDefault(isFoldoutByDefault)
    {}

    int32_t order;
    std::string category;
    bool isFoldoutByDefault;
};

/// A button labelled labelText that calls the named operation in authoring.
class InspectorButtonAttribute : public ReflectionAttribute {
public:
    InspectorButtonAttribute(std::string methodName, std::string labelText)
        : methodName(std::move(methodName)), labelText(std::move(labelText))
    {}

    std::string methodName;
    std::string labelText;
};

class PreviewSpriteAttribute : public ReflectionAttribute {
public:
    explicit PreviewSpriteAttribute(float height) : height(height) {}

    float height;
};

class ReadOnlyFieldAttribute : public ReflectionAttribute {};

}  // namespace Korvane

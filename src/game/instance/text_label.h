#pragma once

#include <string>
#include <string_view>

namespace Korvane {

/// What the text setters need of a UI text label (the UI framework's text wrapper implements it on its component):
/// the text it shows now, and showing another.
class ITextLabel {
public:
    virtual std::string Text() const = 0;
    virtual void SetText(std::string_view text) = 0;

protected:
    ~ITextLabel() = default;
};

/// What the language controls need of a UI entry: whether it is shown, and rebuilding its texts at once. The UI
/// framework's selection entries implement it.
class ILanguageRefreshTarget {
public:
    virtual bool IsVisible() const = 0;
    virtual void ForceUpdate() = 0;

protected:
    ~ILanguageRefreshTarget() = default;
};

}  // namespace Korvane

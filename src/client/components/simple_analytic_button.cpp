#include "client/components/simple_analytic_button.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"

DESCRIBE(Korvane::SimpleAnalyticButton, Engine::Component, FIELDS(button));

namespace Korvane {
namespace simple_analytic_button {

std::shared_ptr<IAnalyticButtonClicks>& Receiver()
{
    static std::shared_ptr<IAnalyticButtonClicks> receiver;
    return receiver;
}

void Reset()
{
    Receiver().reset();
}

const Engine::ProcessReset::Registration registration{"analytic button clicks", &Reset};

}  // namespace simple_analytic_button

std::shared_ptr<IAnalyticButtonClicks> IAnalyticButtonClicks::Installed()
{
    return simple_analytic_button::Receiver();
}

void IAnalyticButtonClicks::Install(std::shared_ptr<IAnalyticButtonClicks> receiver)
{
    simple_analytic_button::Receiver() = std::move(receiver);
}

void SimpleAnalyticButton::Start()
{
    if (!button)
        button = GetComponent<Engine::Button>();
    if (button)
        button->onClick.AddListener(*this, &SimpleAnalyticButton::OnClick);
}

void SimpleAnalyticButton::OnDestroy()
{
    if (button)
        button->onClick.RemoveListener(*this, &SimpleAnalyticButton::OnClick);
}

void SimpleAnalyticButton::OnClick()
{
    if (const std::shared_ptr<IAnalyticButtonClicks> receiver = IAnalyticButtonClicks::Installed())
        receiver->ButtonClicked(Owner().Name());
}

}  // namespace Korvane

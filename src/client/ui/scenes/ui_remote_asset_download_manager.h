#pragma once

#include "engine/base/ref.h"
#include "game/assets/remote_asset_download_manager.h"
#include "game/instance/language.h"

#include <cstdint>
#include <exception>

namespace Engine {
class ImageGraphic;
class SceneObject;
class Slider;
}  // namespace Engine

namespace Korvane {

class TextWrapper;

/// The start-up download manager with its progress panel: the same start sequence, shown in a status line, the bytes
/// and percent of the download, the finished and total batches, the errors one per line, a fill image and a slider.
/// The panel shows at the start and hides at the end; a sequence that stops on an unhandled error leaves it shown.
/// Every widget may be absent.
class UIRemoteAssetDownloadManager : public RemoteAssetDownloadManager {
public:
    Engine::Ref<Engine::SceneObject> rootObject;
    Engine::Ref<TextWrapper> uiTextStatus;
    Engine::Ref<TextWrapper> uiTextProgress;
    Engine::Ref<TextWrapper> uiTextTotalProgress;
    Engine::Ref<TextWrapper> uiTextError;
    Engine::Ref<Engine::ImageGraphic> imageGage;
    Engine::Ref<Engine::Slider> sliderGage;
    LanguageTextSetting msgGetFileSize{"Downloading..."};
    LanguageTextSetting msgFileLoading{"Downloading..."};
    LanguageTextSetting msgFileLoaded{"Downloaded"};
    LanguageTextSetting msgFileAllLoaded{"Initializing..."};
    LanguageTextSetting formatFileLoadingProgress{"{0} {1}%"};
    LanguageTextSetting formatLoadedFilesProgress{"{0}/{1}"};

protected:
    void Awake() override;
    void OnDestroy() override;

    void OnFileSizeRetrieving() override;
    void OnDepsFileDownloading(std::int64_t downloadSize, std::int64_t fileSize, float percentComplete) override;
    void OnDepsDownloaded() override;
    void OnDepsDownloadError(const std::exception_ptr& error) override;

private:
    void OnStartShow();
    void OnEndHide();
    void OnDownloadedAllShow();
    void SetStatus(const LanguageTextSetting& text);
    void SetTotal();
    void SetBars(float progress);
};

}  // namespace Korvane

/*
 * Shows the progress of the base class's download sequence in optional texts, an image and a
 * slider. The base's start, end and all-downloaded events show the root, hide it and close the
 * progress texts, while the overridden steps call the base first and then refresh the widgets. For
 * a file, the size step empties the bars, the downloading step moves them by a fraction from 0 to
 * 1, and the downloaded step fills them.
 */
#include "client/ui/scenes/ui_remote_asset_download_manager.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/slider.h"
#include "game/core/generic_utils.h"

DESCRIBE(Korvane::UIRemoteAssetDownloadManager, Korvane::RemoteAssetDownloadManager,
         FIELDS(rootObject, uiTextStatus, uiTextProgress, uiTextTotalProgress, uiTextError, imageGage, sliderGage,
                msgGetFileSize, msgFileLoading, msgFileLoaded, msgFileAllLoaded, formatFileLoadingProgress,
                formatLoadedFilesProgress));

namespace Korvane {

void UIRemoteAssetDownloadManager::Awake()
{
    RemoteAssetDownloadManager::Awake();
    onStart.AddListener(*this, &UIRemoteAssetDownloadManager::OnStartShow);
    onEnd.AddListener(*this, &UIRemoteAssetDownloadManager::OnEndHide);
    onDownloadedAll.AddListener(*this, &UIRemoteAssetDownloadManager::OnDownloadedAllShow);
    // The slider takes the same 0 to 1 fraction as the image's fill amount, so progress needs no
    // scaling.
    if (sliderGage) {
        sliderGage->SetMinValue(0.0f);
        sliderGage->SetMaxValue(1.0f);
    }
}

void UIRemoteAssetDownloadManager::OnDestroy()
{
    // The base drops every event of the sequence, these three among them.
    RemoteAssetDownloadManager::OnDestroy();
}

void UIRemoteAssetDownloadManager::OnStartShow()
{
    if (rootObject)
        rootObject->SetActive(true);
}

void UIRemoteAssetDownloadManager::OnEndHide()
{
    if (rootObject)
        rootObject->SetActive(false);
}

void UIRemoteAssetDownloadManager::OnDownloadedAllShow()
{
    SetStatus(msgFileAllLoaded);
    // The root stays visible until the end event, so the final status can still be read;
    // OnFileSizeRetrieving turns these two texts back on.
    if (uiTextProgress)
        uiTextProgress->SetSceneObjectActive(false);
    if (uiTextTotalProgress)
        uiTextTotalProgress->SetSceneObjectActive(false);
}

void UIRemoteAssetDownloadManager::SetStatus(const LanguageTextSetting& text)
{
    if (uiTextStatus)
        uiTextStatus->SetText(text.Text());
}

void UIRemoteAssetDownloadManager::SetTotal()
{
    if (uiTextTotalProgress)
        uiTextTotalProgress->SetText(
            Engine::Strings::Format(formatLoadedFilesProgress.Text(), LoadedCount(), TotalCount()));
}

void UIRemoteAssetDownloadManager::SetBars(float progress)
{
    if (imageGage)
        imageGage->SetFillAmount(progress);
    if (sliderGage)
        sliderGage->SetValue(progress);
}

void UIRemoteAssetDownloadManager::OnFileSizeRetrieving()
{
    RemoteAssetDownloadManager::OnFileSizeRetrieving();
    if (uiTextStatus)
        uiTextStatus->SetSceneObjectActive(true);
    SetStatus(msgGetFileSize);
    // Activated again because an earlier finished sequence may have hidden it, and blanked so that
    // the previous file's figures don't linger.
    if (uiTextProgress) {
        uiTextProgress->SetSceneObjectActive(true);
        uiTextProgress->SetText(std::string());
    }
    if (uiTextTotalProgress)
        uiTextTotalProgress->SetSceneObjectActive(true);
    SetTotal();
    if (imageGage)
        imageGage->SetFillAmount(0.0f);
    if (sliderGage) {
        sliderGage->SetMinValue(0.0f);
        sliderGage->SetValue(0.0f);
        sliderGage->SetMaxValue(1.0f);
    }
}

void UIRemoteAssetDownloadManager::OnDepsFileDownloading(std::int64_t downloadSize, std::int64_t fileSize,
                                                         float percentComplete)
{
    RemoteAssetDownloadManager::OnDepsFileDownloading(downloadSize, fileSize, percentComplete);
    SetStatus(msgFileLoading);
    if (uiTextProgress) {
        // Without a known size there is no amount to print, so the text is blank, yet the bars
        // below still follow the fraction.
        if (fileSize < 1) {
            uiTextProgress->SetText(std::string());
        } else {
            // The amount shown comes from the fraction, so it agrees with the percentage beside
            // it: 0.25 of a 4000-byte file gives 1000 bytes and 25 percent.
            const float downloaded = percentComplete * static_cast<float>(fileSize);
            uiTextProgress->SetText(
                Engine::Strings::Format(formatFileLoadingProgress.Text(),
                                        GenericUtils::MinMaxSizeSuffix(static_cast<std::int64_t>(downloaded), fileSize),
                                        Engine::Strings::FormatNumber(percentComplete * 100.0f, "N2")));
        }
    }
    SetTotal();
    SetBars(percentComplete);
}

void UIRemoteAssetDownloadManager::OnDepsDownloaded()
{
    RemoteAssetDownloadManager::OnDepsDownloaded();
    SetStatus(msgFileLoaded);
    if (uiTextProgress)
        uiTextProgress->SetText(std::string());
    SetTotal();
    // Fills the bars even if the last progress report stopped short of 1.
    SetBars(1.0f);
}

void UIRemoteAssetDownloadManager::OnDepsDownloadError(const std::exception_ptr& error)
{
    RemoteAssetDownloadManager::OnDepsDownloadError(error);
    // Appends a line to what is already there, so several failures stay readable together; the
    // status and the bars are left as they were.
    if (uiTextError)
        uiTextError->SetText(uiTextError->Text() + RemoteAssetErrorText(error) + "\n");
}

}  // namespace Korvane

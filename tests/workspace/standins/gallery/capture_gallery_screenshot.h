/*
 * Counts screenshot requests on one shared object; it is defined after the class because it needs
 * the complete type.
 */
#pragma once
namespace chromble {
class CaptureGalleryScreenshot {
public:
    static CaptureGalleryScreenshot* Instance();
    void TakeScreenshot() { ++shots; }
    int shots = 0;
    };
inline CaptureGalleryScreenshot one_CaptureGalleryScreenshot;
inline CaptureGalleryScreenshot* CaptureGalleryScreenshot::Instance() { return &one_CaptureGalleryScreenshot; }
}  // namespace chromble

// Private side of resources: the images built into the layer.
#pragma once

#include <QImage>

namespace platform_internal {

QImage LoadResourceImage(const char* kind, const char* name);
// Whether the resources hold that image, without reading it.
bool HasResourceImage(const char* kind, const char* name);

}  // namespace platform_internal

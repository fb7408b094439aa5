#pragma once

#include "gloss/Gloss.h"
#include "picture/Picture.h"

namespace morvidan {

// The captions as the strip under the picture shows them: captionTextWidth x
// captionTextHeight pixels, each line in the 8x8 glyphs, white on black.
Picture drawCaption(const Caption& caption);

}  // namespace morvidan

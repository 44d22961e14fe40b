// TPngImageList: an ordered list of PNG pictures, item i showing the digit i.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "form/picture.h"

namespace dorvane {

struct ImageList {
    std::string key;
    std::vector<Picture> items;
    std::int32_t tag = 0;
};

}  // namespace dorvane

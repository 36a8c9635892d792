#pragma once
/// What a material description says about one material: its texture names and how shiny it is.
#include <string>

namespace baton {

struct MaterialSettings {
    std::string difName;   ///< diffuse texture name
    std::string nrmName;   ///< normal (bump) texture name
    std::string specName;  ///< specular texture name
    float specMtl = 0.0f;  ///< specular intensity multiplier
};

}  // namespace baton

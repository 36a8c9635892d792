#pragma once
/// A record holding one list of strings, to carry the list through the JSON record form (the
/// additional-cars room property is stored this way).
#include <string>
#include <vector>

namespace baton {

class JsonStringList {
public:
    std::vector<std::string> strings;

    template <class V>
    void Fields(V& v) {
        v("strings", strings);
    }
};

}  // namespace baton

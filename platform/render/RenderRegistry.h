#pragma once
// Every live instance of a drawable component type, so renderers can walk them
// without scanning scenes. Components add themselves when constructed and remove
// themselves when destroyed; renderers skip the ones that are inactive.
// Main thread only.

#include <algorithm>
#include <vector>

namespace engine {

template <typename T>
class RenderRegistry {
public:
    static void Add(T* item) { Items().push_back(item); }
    static void Remove(T* item) { std::erase(Items(), item); }
    /// Live instances in creation order (not owned).
    static const std::vector<T*>& All() { return Items(); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine

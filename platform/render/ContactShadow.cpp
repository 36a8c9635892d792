/*
 * Lists each shadow in the render registry for its whole lifetime; the destructor's removal keeps
 * dead pointers out.
 */
#include "platform/render/ContactShadow.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

ContactShadow::ContactShadow() { RenderRegistry<ContactShadow>::Add(this); }

ContactShadow::~ContactShadow() { RenderRegistry<ContactShadow>::Remove(this); }

}  // namespace engine

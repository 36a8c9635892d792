/*
 * Ties the listener's registration with the purchase service to its enabled state.
 */
#include "platform/services/PurchaseListener.h"

#include "platform/services/PurchaseService.h"

namespace engine {

void PurchaseListener::OnEnable() { PurchaseService::Register(*this); }

void PurchaseListener::OnDisable() { PurchaseService::Unregister(*this); }

}  // namespace engine

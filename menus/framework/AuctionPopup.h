#pragma once
/// AuctionPopup: the yes/no confirmation of an auction offer; a binary dialog in every respect.
#include "menus/framework/ModalWindowBinary.h"

namespace baton {

class AuctionPopup : public ModalWindowBinary {};

}  // namespace baton

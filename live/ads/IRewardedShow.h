#pragma once
/// IRewardedShow: where a feature that rewards a watched video (an investor, a boost, a doubled
/// prize) would hear that its video was closed. Raised by AdsController for those three kinds.
#include "live/ads/RewardedType.h"
#include "platform/core/Event.h"

namespace baton {

class IRewardedShow {
public:
    static inline engine::Event<RewardedType> OnRewardedShow;
};

}  // namespace baton

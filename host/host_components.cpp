#include "host/host_components.h"

#include "host/ad_manager.h"
#include "host/time_game.h"
#if CHROMBLE_HOST_BUTTONS
#include "host/email_manager.h"
#include "host/more_game_manager.h"
#include "host/policy_manager.h"
#include "host/zhuxiao_manager.h"
#endif

namespace chromble {

void register_host_components(engine::ComponentRegistry& registry) {
    registry.add<ADManager>();
    registry.add<TimeGame>();
#if CHROMBLE_HOST_BUTTONS
    registry.add<PolicyManager>();
    registry.add<ZhuxiaoManager>();
    registry.add<MoreGameManager>();
    registry.add<EmailManager>();
#endif
}

}  // namespace chromble

/*
 * Makes the host components known to the registry by class; HostButton is not added, as it serves
 * here only as a base for four of them.
 */
#include "host/host_components.h"

#include "host/ad_manager.h"
#include "host/email_manager.h"
#include "host/more_game_manager.h"
#include "host/policy_manager.h"
#include "host/time_game.h"
#include "host/zhuxiao_manager.h"

namespace chromble {

void register_host_components(engine::ComponentRegistry& registry) {
    registry.add<ADManager>();
    registry.add<TimeGame>();
    registry.add<PolicyManager>();
    registry.add<ZhuxiaoManager>();
    registry.add<MoreGameManager>();
    registry.add<EmailManager>();
}

}  // namespace chromble

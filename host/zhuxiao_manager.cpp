/*
 * Lets the host hide a button by its answer and passes taps on to the host through the gate.
 */
#include "host/zhuxiao_manager.h"

#include "host/host_call.h"

namespace chromble {

void ZhuxiaoManager::describe(engine::ClassBuilder<ZhuxiaoManager>& c) {
    HostButton::describe(c);
    c.method("setZhuxiao", &ZhuxiaoManager::setZhuxiao)
        .method("ZhuxiaoBtnClicked", &ZhuxiaoManager::ZhuxiaoBtnClicked);
}

void ZhuxiaoManager::on_enable() {
    // Repeated on each enable, unlike the tap binding below.
    Register("SetZhuxiao", "setZhuxiao");
    AttachTapOnce("ZhuxiaoBtnClicked");
}

void ZhuxiaoManager::ZhuxiaoBtnClicked() { CallHostPastGate("Zhuxiao"); }

}  // namespace chromble

/*
 * Turns method calls on a component into host calls by name through HostCall. Code reaches one
 * shared component through Instance, which builds it on demand, while scene buttons reach theirs
 * by the names that describe lists. The operations keep no state of their own, so they can run in
 * any order.
 */
#include "host/ad_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "host/host_call.h"

namespace chromble {

void ADManager::describe(engine::ClassBuilder<ADManager>& c) {
    c.method("ShowAD", &ADManager::ShowAD)
        .method("ShowYS", &ADManager::ShowYS)
        .method("ShowStartGame", &ADManager::ShowStartGame)
        .method("ShowDie", &ADManager::ShowDie)
        .method("ShowCtrl", &ADManager::ShowCtrl)
        .method("ShowPause", &ADManager::ShowPause)
        .method("CleanPackageData", &ADManager::CleanPackageData)
        .method("ExitGame", &ADManager::ExitGame);
}

ADManager* ADManager::Instance() {
    // A live reference is returned before the world is looked at, so later calls create no second
    // object.
    if (ADManager* existing = instance.get()) return existing;
    engine::World* world = engine::World::current();
    if (!world) return nullptr;
    engine::Object& object = world->create_object("ShowADManager");
    // Stored here because on_create leaves instance alone: an ADManager placed in a scene is not
    // picked up, and the first call still creates its own object.
    instance = &object.add_component<ADManager>();
    return instance.get();
}

void ADManager::on_create() {
    object().keep_across_loads();
    engine::log::info("不可删除单例广告类生成完毕");
}

void ADManager::ShowAD(const std::string& name) { HostCall(name); }

void ADManager::ShowYS() {
    HostCall("ShowYS");
    engine::log::info("原生调用成功");
}

void ADManager::ShowStartGame() {
    HostCall("ShowStartGame");
    engine::log::info("ShowStartGame调用成功");
}

void ADManager::ShowDie() {
    HostCall("ShowDie");
    engine::log::info("ShowDie调用成功");
}

void ADManager::ShowCtrl() {
    HostCall("ShowCtrl");
    engine::log::info("ShowCtrl调用成功");
}

void ADManager::ShowPause() {
    HostCall("ShowPause");
    engine::log::info("ShowPause调用成功");
}

void ADManager::CleanPackageData() { HostCall("CleanPackageData"); }

void ADManager::ExitGame() {
    HostCall("Exit");
    engine::log::info("退出游戏调用成功");
}

}  // namespace chromble

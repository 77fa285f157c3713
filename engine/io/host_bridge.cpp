/*
 * Keeps a two-level table of host functions, looked up by class and method name, and a queue of
 * messages going the other way. call copies the function out under the lock, runs it unlocked and
 * turns a missing entry or an exception into a HostCallResult; call_activity fetches the class
 * name and then goes through call. The table and the activity name share one mutex, while the
 * queue has its own, so posting does not wait for a lookup.
 */
#include "engine/io/host_bridge.h"

#include <exception>

#include "engine/core/log.h"

namespace engine {

void HostBridge::add_method(std::string class_name, std::string method, HostMethod function) {
    std::lock_guard lock(mutex_);
    classes_[std::move(class_name)][std::move(method)] = std::move(function);
}

void HostBridge::remove_class(std::string_view class_name) {
    std::lock_guard lock(mutex_);
    // An unknown class is ignored. The activity name is left alone, so if it named this class,
    // call_activity then reports UnknownClass.
    if (auto it = classes_.find(class_name); it != classes_.end()) classes_.erase(it);
}

bool HostBridge::has_class(std::string_view class_name) const {
    std::lock_guard lock(mutex_);
    return classes_.find(class_name) != classes_.end();
}

void HostBridge::set_activity_class(std::string class_name) {
    std::lock_guard lock(mutex_);
    activity_class_ = std::move(class_name);
}

std::string HostBridge::activity_class() const {
    std::lock_guard lock(mutex_);
    return activity_class_;
}

HostCallResult HostBridge::call(std::string_view class_name, std::string_view method, const HostArgs& args,
                                HostFailures failures) {
    const bool warn = failures == HostFailures::Warn;
    HostMethod function;
    {
        std::lock_guard lock(mutex_);
        auto cls = classes_.find(class_name);
        if (cls == classes_.end()) {
            if (warn) log::warning("Host: no class ", class_name, "; call ", method, " dropped");
            return {HostCallError::UnknownClass, {}, "unknown class"};
        }
        auto m = cls->second.find(method);
        if (m == cls->second.end()) {
            if (warn) log::warning("Host: class ", class_name, " has no method ", method, "; call dropped");
            return {HostCallError::UnknownMethod, {}, "unknown method"};
        }
        // The copy also keeps the callable alive if the method is replaced or its class removed
        // while it runs.
        function = m->second;  // called unlocked: a host may call back into the bridge
    }
    try {
        return {HostCallError::None, function(args), {}};
    } catch (const std::exception& e) {
        if (warn) log::warning("Host: ", class_name, ".", method, " failed: ", e.what());
        return {HostCallError::Failed, {}, e.what()};
    } catch (...) {
        if (warn) log::warning("Host: ", class_name, ".", method, " failed");
        return {HostCallError::Failed, {}, "unknown failure"};
    }
}

HostCallResult HostBridge::call_activity(std::string_view method, const HostArgs& args, HostFailures failures) {
    std::string activity;
    {
        std::lock_guard lock(mutex_);
        // Copied in its own scope because call locks the same mutex, and one thread must not lock
        // a std::mutex twice.
        activity = activity_class_;
    }
    if (activity.empty()) {
        if (failures == HostFailures::Warn) log::warning("Host: no host activity; call ", method, " dropped");
        return {HostCallError::NoActivity, {}, "no host activity"};
    }
    return call(activity, method, args, failures);
}

void HostBridge::post_message(std::string object_name, std::string method, std::string value) {
    std::lock_guard lock(messages_mutex_);
    // When the queue is full the newest message is lost; the 1024 already waiting keep their
    // order.
    if (messages_.size() >= kMaxPendingMessages) {
        log::warning("Host: too many pending messages; ", object_name, ".", method, " dropped");
        return;
    }
    messages_.push_back({std::move(object_name), std::move(method), std::move(value)});
}

std::vector<HostMessage> HostBridge::take_messages() {
    std::lock_guard lock(messages_mutex_);
    std::vector<HostMessage> out;
    // Swapping with an empty vector hands over the whole queue and resets it in one short step
    // under the lock.
    out.swap(messages_);
    return out;
}

}  // namespace engine

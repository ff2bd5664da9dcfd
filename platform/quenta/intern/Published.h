// Calls into the interfaces published in the scene core's core-interface
// registry: functions by name with their arguments converted by the
// declared type codes, and properties through their getter and setter.
#pragma once

#include <quenta/ScriptHost.h>

namespace quenta {

bool IsPublishedInterface(const std::string& name);

// On an interface value: a core interface by its name, or the mixin
// interface an object published (Failed once that object is gone).
// Unknown when a core interface's name is not in the registry (the
// application adapter is asked next).  May throw KivException from the
// function.
CallStatus CallPublished(const Value& iface, const std::string& fn, const std::vector<Value>& args,
                         const std::vector<KeywordArg>& keywords, Value& result, std::string& error);
CallStatus GetPublishedProperty(const Value& iface, const std::string& prop, Value& result, std::string& error);
CallStatus SetPublishedProperty(const Value& iface, const std::string& prop, const Value& value, std::string& error);

// Functions and properties of the "INode" interface each node publishes,
// on a node value or the selection ($): a call or a write reaches every
// node, a read needs exactly one.  Unknown when the target is no node or
// the interface has no such name (the application adapter is asked next).
CallStatus CallNodeFunction(const Value& target, const std::string& fn, const std::vector<Value>& args,
                            const std::vector<KeywordArg>& keywords, Value& result, std::string& error);
CallStatus GetNodeProperty(const Value& target, const std::string& prop, Value& result, std::string& error);
CallStatus SetNodeProperty(const Value& target, const std::string& prop, const Value& value, std::string& error);

// Tracks of nodes ($Box01[1][2]).  An element of a node value or a track
// value, by a 1-based number or a sub-animatable's #name: the track one
// step down; Unknown when the base is neither.
CallStatus TrackElement(const Value& base, const Value& key, Value& result, std::string& error);
// A track's "controller", read and assigned; Unknown for other targets
// and properties.
CallStatus GetTrackProperty(const Value& target, const std::string& prop, Value& result, std::string& error);
CallStatus SetTrackProperty(const Value& target, const std::string& prop, const Value& value, std::string& error);
// moveKeys and addNewKey on a track; Unknown for any other word.
CallStatus CallTrackFunction(const std::string& fn, const std::vector<Value>& args, Value& result, std::string& error);
// A new controller by its class word (LinearPosition()); Unknown for a word
// that names no controller class.
CallStatus NewControllerOfClass(const std::string& word, const std::vector<Value>& args,
                                const std::vector<KeywordArg>& keywords, Value& result, std::string& error);

} // namespace quenta

/*
 * Checks notification broadcasts by letting each callback append its probe's letter to a shared
 * string, so the string shows who was called and in what order. Probes can also register or
 * unregister others in the middle of a broadcast.
 */
#include <orvane/Notify.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const int kCode = 0x7ABC0001; // a code no core module broadcasts

// The log and the linked probes are borrowed and must outlive the registration.
struct Probe {
    std::string* log;
    char id;
    Probe* removeOnCall = nullptr;
    Probe* addOnCall = nullptr;
};

// The letter is written before the list is changed, and the changes are repeated on every call
// while the pointers are set.
void Record(void* param, NotifyInfo* info)
{
    Probe* p = static_cast<Probe*>(param);
    *p->log += p->id;
    if (info->callParam)
        *p->log += *static_cast<const char*>(info->callParam);
    if (p->removeOnCall)
        UnRegisterNotification(Record, p->removeOnCall, kCode);
    if (p->addOnCall)
        RegisterNotification(Record, p->addOnCall, kCode);
}

TEST(Notify, RegistrationOrderDataAndDuplicates)
{
    std::string log;
    Probe a{&log, 'a'}, b{&log, 'b'};
    ASSERT_TRUE(RegisterNotification(Record, &b, kCode));
    ASSERT_TRUE(RegisterNotification(Record, &a, kCode));
    ASSERT_TRUE(RegisterNotification(Record, &b, kCode)); // registered once
    RegisterNotification(Record, &a, kCode + 1);

    const char data = '!';
    BroadcastNotification(kCode, const_cast<char*>(&data));
    EXPECT_EQ(log, "b!a!");

    UnRegisterNotification(Record, &a); // every code of (fn, param)
    log.clear();
    BroadcastNotification(kCode);
    BroadcastNotification(kCode + 1);
    // One "b" from two broadcasts: a is gone from both codes, and b was never registered for the
    // second.
    EXPECT_EQ(log, "b");
    UnRegisterNotification(Record, &b);
}

TEST(Notify, ChangesDuringBroadcastAreSafe)
{
    std::string log;
    Probe a{&log, 'a'}, b{&log, 'b'}, c{&log, 'c'};
    a.removeOnCall = &b;
    a.addOnCall = &c;
    RegisterNotification(Record, &a, kCode);
    RegisterNotification(Record, &b, kCode);

    BroadcastNotification(kCode);
    EXPECT_EQ(log, "a"); // b removed before its turn, c added after the snapshot
    log.clear();
    a.addOnCall = nullptr;
    BroadcastNotification(kCode);
    EXPECT_EQ(log, "ac");
    // The probes live on the stack, so they must be unregistered before returning; b already is.
    UnRegisterNotification(Record, &a);
    UnRegisterNotification(Record, &c);
}

} // namespace

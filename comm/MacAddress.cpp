// The adapter's hardware address through NetBIOS, and its text forms.
#include "intern/CorvixIntern.h"

#include <nb30.h>

#include <cstdio>
#include <cstring>

namespace {

// Adapter numbers 0 to 6 are tried in turn; the first one with a non-zero address wins.
constexpr int kAdapterCount = 7;
constexpr int kStatusNames = 32;
// Six pairs of hex digits and five colons: 6 * 2 + 5 = 17.
constexpr int kMacTextLength = 17;

// The adapter status block with room for the adapter's name table.
struct AdapterStatusAnswer {
    ADAPTER_STATUS status;
    NAME_BUFFER names[kStatusNames];
};

// 60 bytes of status and 32 names of 18 bytes each: 60 + 576 = 636.
static_assert(sizeof(AdapterStatusAnswer) == 636, "the status answer the adapters fill");

// Resets the adapter and then asks for its status, since NetBIOS wants a reset before other
// commands on an adapter. `address` is written only on success.
bool QueryAdapterAddress(UCHAR adapter, tag_MAC_ADDRESS* address)
{
    NCB control;
    memset(&control, 0, sizeof(control));
    control.ncb_command = NCBRESET;
    control.ncb_lana_num = adapter;
    if (Netbios(&control) != NRC_GOODRET)
        return false;

    AdapterStatusAnswer answer;
    memset(&answer, 0, sizeof(answer));
    memset(&control, 0, sizeof(control));
    control.ncb_command = NCBASTAT;
    control.ncb_lana_num = adapter;
    // NetBIOS names are padded with spaces to their full width; the name "*" asks for the local
    // adapter's own status.
    memset(control.ncb_callname, ' ', sizeof(control.ncb_callname));
    control.ncb_callname[0] = '*';
    control.ncb_buffer = reinterpret_cast<PUCHAR>(&answer);
    control.ncb_length = sizeof(answer);
    if (Netbios(&control) != NRC_GOODRET)
        return false;
    memcpy(address->b, answer.status.adapter_address, sizeof(address->b));
    return true;
}

bool IsZero(const tag_MAC_ADDRESS* address)
{
    for (unsigned char byte : address->b) {
        if (byte)
            return false;
    }
    return true;
}

} // namespace

// The result is true on every path, so an all-zero address is what tells the caller that no
// adapter gave one.
extern "C" bool cxGetMacAddress(tag_MAC_ADDRESS* address)
{
    if (!address)
        return true;
    for (int adapter = 0; adapter < kAdapterCount; ++adapter) {
        memset(address->b, 0, sizeof(address->b));
        if (QueryAdapterAddress(static_cast<UCHAR>(adapter), address) && !IsZero(address))
            return true;
    }
    memset(address->b, 0, sizeof(address->b));
    return true;
}

extern "C" bool cxMatchMacAddress(const tag_MAC_ADDRESS* first, const tag_MAC_ADDRESS* second)
{
    if (!first || !second)
        return false;
    return memcmp(first->b, second->b, sizeof(first->b)) == 0;
}

extern "C" void cxMac2String(const tag_MAC_ADDRESS* address, char* text)
{
    if (!address || !text)
        return;
    char* next = text;
    for (unsigned char byte : address->b) {
        sprintf(next, "%02X:", byte);
        next += 3;
    }
    // Replaces the colon after the last pair. The buffer needs 19 characters: the last pass writes
    // its pair and colon at 15 to 17 and a terminator at 18.
    text[kMacTextLength] = '\0';
}

// Needs 13 characters: 12 digits and the terminator that the last sprintf leaves.
extern "C" void cxMac2StringCondensed(const tag_MAC_ADDRESS* address, char* text)
{
    if (!address || !text)
        return;
    char* next = text;
    for (unsigned char byte : address->b) {
        sprintf(next, "%02X", byte);
        next += 2;
    }
}

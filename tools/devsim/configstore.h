// The configuration records the emulated devices keep: one record per raw configuration command
// (and channel, where the command has one), seeded with plausible values the first time it is
// asked for, read and written in pieces over the wire protocol (docs/config-protocol.md). Tests
// can make a command answer a given word or a record of the wrong size.
#pragma once

#include "devsim.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

class DevSimConfigStore
{
public:
    explicit DevSimConfigStore(std::vector<DevSimDevice> devices);

    // Answers one configuration message (VTW_CONFIG_GET_REQ or VTW_CONFIG_SET_REQ) of a session
    // on a device: the answer's payload.
    std::vector<uint8_t> handle(int device, uint32_t session, unsigned type,
                                const uint8_t* payload);
    // A session ended: its half-done transfers are dropped.
    void forgetSession(uint32_t session);

    // The record as the device holds it now (seeded on first use); empty for a command and
    // channel the device does not keep.
    std::vector<uint8_t> record(int device, int32_t command, int32_t channel);
    // Puts bytes in place of the record the device holds for a command and channel; later reads
    // serve them. False for a command or channel the device does not keep.
    bool setRecord(int device, int32_t command, int32_t channel, std::vector<uint8_t> bytes);
    // The bytes of the last write the device took for a command and channel (also for the
    // commands that keep no record: tests, clears, deletions, raw records); empty if none.
    std::vector<uint8_t> lastWrite(int device, int32_t command, int32_t channel) const;
    // How many writes of a command (any channel) the device took.
    int writeCount(int device, int32_t command) const;

    // Faults, for every device until cleared: every read of the command, and the last piece of
    // every write, answers the error word instead (a write then changes nothing); reads of the
    // command answer a record delta bytes longer (negative: shorter, cut at the end).
    void answerCommand(int32_t command, int32_t word);
    void resizeCommand(int32_t command, int32_t delta);
    void clearFaults();

private:
    using Key = std::tuple<int, int32_t, int32_t>; // device, command, channel

    struct Transfer
    {
        int device = -1;
        int32_t command = 0;
        int32_t channel = 0;
        uint32_t total = 0;
        uint32_t next = 0; // offset the next piece must have
        std::vector<uint8_t> bytes;
    };

    // The channel word a command keeps its record under (-1 for device-wide records), or nothing
    // when the device has no such command or channel.
    std::optional<int32_t> recordChannel(int device, int32_t command, int32_t channel,
                                         bool write) const;
    std::vector<uint8_t>& recordLocked(int device, int32_t command, int32_t channel);
    std::vector<uint8_t> seed(int device, int32_t command, int32_t channel) const;
    std::vector<uint8_t> readLocked(int device, int32_t command, int32_t channel);
    int32_t applyWrite(uint32_t session, int device, int32_t command, int32_t channel,
                       const std::vector<uint8_t>& bytes);
    // The record of MORROW_CMD_ACCOUNT_REFUSAL for a session, which it answers only once.
    std::vector<uint8_t> takeRefusal(uint32_t session);
    // The commands whose writes do more than keep the record.
    int32_t writeNetCommon(int device, int32_t command, int32_t channel,
                           const std::vector<uint8_t>& bytes);
    int32_t writeDisplay(int device, int32_t command, int32_t channel,
                         const std::vector<uint8_t>& bytes);
    int32_t writeNetService(int device, int32_t command, int32_t channel,
                            const std::vector<uint8_t>& bytes);
    int32_t writeResumeDefault(int device, int32_t command, int32_t channel,
                               const std::vector<uint8_t>& bytes);
    int32_t writeRaw(int device, int32_t command, int32_t channel,
                     const std::vector<uint8_t>& bytes);
    void restoreDefaults(int device, const uint8_t* items);

    std::vector<DevSimDevice> m_devices;
    mutable std::mutex m_mutex;
    std::map<Key, std::vector<uint8_t>> m_records;
    std::map<Key, std::vector<uint8_t>> m_lastWrites;
    std::map<std::pair<int, int32_t>, int> m_writeCounts;
    std::map<uint32_t, Transfer> m_reads;
    std::map<uint32_t, Transfer> m_writes;
    std::map<uint32_t, int32_t> m_refusals; // session: why its last account change was refused
    std::map<int32_t, int32_t> m_answerWords;
    std::map<int32_t, int32_t> m_sizeDeltas;
};

// One series asked of one master, as pure logic on a clock value in
// milliseconds: the requests, each seeded with the last address received,
// the resends of an unanswered request, giving up, and the listed targets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "master/master_protocol.h"

namespace gavrix {

// How long an unanswered request waits: sent again after each wait but the
// last; after the last (20 s in all) the master has given up.
struct MasterTiming {
  std::array<int64_t, 5> waitsMs{2000, 3000, 4000, 5000, 6000};
  static MasterTiming Scaled(int64_t unitMs);  // waits of 2..6 units, for tests
};

// What a series brought: targets listed, batches, requests sent again,
// replies ignored (another shape, late copies, other senders) and entries dropped.
struct MasterCounts {
  int listed = 0, batches = 0, resends = 0, ignored = 0;
  DropCounts dropped;
  bool operator==(const MasterCounts&) const = default;
};

class MasterQuery {
 public:
  enum class State { Idle, Asking, Complete, GaveUp };

  // allowLoopback: the master is on loopback, so are its servers.
  MasterQuery(uint8_t region, std::string filter, bool allowLoopback, MasterTiming timing = {});

  // What the caller does after an event: send the datagram (when not empty) to
  // the master, and take the listed targets (new, game-server addresses only).
  struct Step {
    std::vector<uint8_t> send;
    std::vector<MasterAddress> listed;
  };

  // The first request, seeded with 0.0.0.0:0.
  Step start(int64_t nowMs);
  // A datagram from the master asked (the caller drops those of any other
  // sender). Replies of another shape and late copies of earlier batches are
  // ignored; a batch asks for the next one, the end marker completes.
  Step received(int64_t nowMs, const uint8_t* data, size_t size);
  // The clock moved on: the request goes again when its wait is over, or the
  // master has given up after the last wait.
  Step tick(int64_t nowMs);

  // When tick next has something to do; -1 when nothing is asked.
  int64_t deadline() const;
  State state() const { return state_; }
  bool done() const { return state_ == State::Complete || state_ == State::GaveUp; }

  const AddressSieve& sieve() const { return sieve_; }
  int batches() const { return batches_; }
  int resends() const { return resends_; }
  int ignored() const { return ignored_; }  // malformed replies and late copies
  MasterCounts counts() const { return {sieve_.kept(), batches_, resends_, ignored_, sieve_.dropped()}; }

 private:
  std::vector<uint8_t> request() const;

  uint8_t region_;
  std::string filter_;
  MasterTiming timing_;
  AddressSieve sieve_;
  State state_ = State::Idle;
  MasterAddress seed_;
  size_t attempt_ = 0;   // index of the wait running
  int64_t sentAt_ = 0;   // when the request was last sent
  std::unordered_set<uint64_t> received_;  // every entry received, kept or not
  int batches_ = 0, resends_ = 0, ignored_ = 0;
};

}  // namespace gavrix

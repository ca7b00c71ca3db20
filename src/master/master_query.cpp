// The pacing of one series: request, batches, resends and giving up.
#include "master/master_query.h"

namespace gavrix {

MasterTiming MasterTiming::Scaled(int64_t unitMs) {
  MasterTiming t;
  for (size_t i = 0; i < t.waitsMs.size(); ++i) t.waitsMs[i] = static_cast<int64_t>(i + 2) * unitMs;
  return t;
}

MasterQuery::MasterQuery(uint8_t region, std::string filter, bool allowLoopback, MasterTiming timing)
    : region_(region), filter_(std::move(filter)), timing_(timing), sieve_(allowLoopback) {}

std::vector<uint8_t> MasterQuery::request() const { return BuildMasterRequest(region_, seed_, filter_); }

MasterQuery::Step MasterQuery::start(int64_t nowMs) {
  state_ = State::Asking;
  seed_ = {};
  attempt_ = 0;
  sentAt_ = nowMs;
  return {request(), {}};
}

MasterQuery::Step MasterQuery::received(int64_t nowMs, const uint8_t* data, size_t size) {
  Step step;
  if (state_ != State::Asking) return step;
  auto batch = DecodeMasterBatch(data, size);
  if (!batch || (batch->entries.empty() && !batch->end)) {
    ++ignored_;
    return step;
  }
  // A batch that brings no entry not received before is a late answer to a
  // request sent again: asking on from it would go back in the list.
  bool fresh = false;
  for (const MasterAddress& a : batch->entries) fresh |= received_.insert(a.key()).second;
  if (!fresh && !batch->end) {
    ++ignored_;
    return step;
  }
  ++batches_;
  for (const MasterAddress& a : batch->entries)
    if (sieve_.take(a) == Drop::None) step.listed.push_back(a);
  if (batch->end) {
    state_ = State::Complete;
    return step;
  }
  seed_ = batch->entries.back();
  attempt_ = 0;
  sentAt_ = nowMs;
  step.send = request();
  return step;
}

MasterQuery::Step MasterQuery::tick(int64_t nowMs) {
  Step step;
  if (state_ != State::Asking || nowMs < deadline()) return step;
  if (attempt_ + 1 >= timing_.waitsMs.size()) {
    state_ = State::GaveUp;
    return step;
  }
  sentAt_ += timing_.waitsMs[attempt_++];
  ++resends_;
  step.send = request();
  return step;
}

int64_t MasterQuery::deadline() const {
  return state_ == State::Asking ? sentAt_ + timing_.waitsMs[attempt_] : -1;
}

}  // namespace gavrix

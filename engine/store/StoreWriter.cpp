/*
 * Commits batches on a second thread, handing them over through one atomic state. Start sets
 * kWriting, Loop commits and sets kDone, and TakeFinished returns to kIdle; kStop ends the loop.
 * The batch and result are plain members, kept free of races by the release and acquire on that
 * state.
 */
#include "engine/store/StoreWriter.h"

#include <exception>
#include <string>

namespace engine {

// _thread is declared last, so every member Loop uses exists before it runs.
StoreWriter::StoreWriter(StoreBackend& backend) : _backend(backend), _thread([this] { Loop(); }) {}

StoreWriter::~StoreWriter() {
  Stop();
  _thread.join();
}

void StoreWriter::Stop() {
  if (Stopped()) return;
  // Must precede the store: a commit still running would overwrite kStop with kDone, and the join
  // would never return.
  Wait();
  _state.store(kStop, std::memory_order_release);
  _state.notify_all();
  Hurry();
}

void StoreWriter::Start(StoreBatch* batch) {
  _batch = batch;
  // Sequentially consistent with the writer's "dozing, then look once more": either it sees this
  // batch, or this sees it dozing and wakes it.
  _state.store(kWriting);
  if (_dozing.load()) _state.notify_all();
}

StoreBatch* StoreWriter::TakeFinished(StoreCommitResult& result) {
  if (_state.load(std::memory_order_acquire) != kDone) return nullptr;
  StoreBatch* done = _batch;
  result = std::move(_result);
  _batch = nullptr;
  // Comes last, after the members are emptied, since kIdle allows the next Start.
  _state.store(kIdle, std::memory_order_release);
  return done;
}

void StoreWriter::Hurry() const {
  { std::lock_guard lock(_pause); }  // the writer either sees the new state or is waiting: then woken
  _pauseEnds.notify_all();
}

void StoreWriter::Wait() const {
  if (_state.load(std::memory_order_acquire) == kWriting) Hurry();
  for (int state = _state.load(std::memory_order_acquire); state == kWriting;
       state = _state.load(std::memory_order_acquire))
    _state.wait(state, std::memory_order_acquire);
}

void StoreWriter::Loop() {
  for (;;) {
    int state = _state.load(std::memory_order_acquire);
    const auto dozeAt = std::chrono::steady_clock::now() + kDozeAfter;
    auto work = [this] {
      const int now = _state.load(std::memory_order_acquire);
      return now == kWriting || now == kStop;
    };
    while (state != kWriting && state != kStop && std::chrono::steady_clock::now() < dozeAt) {
      {
        std::unique_lock lock(_pause);
        _pauseEnds.wait_for(lock, kPollEvery, work);
      }
      state = _state.load(std::memory_order_acquire);
    }
    if (state != kWriting && state != kStop) {
      // Set before the state is read again; the other way round, Start could miss the doze and
      // send no wake-up.
      _dozing.store(true);
      for (state = _state.load(); state != kWriting && state != kStop; state = _state.load())
        _state.wait(state);
      _dozing.store(false);
    }
    if (state == kStop) return;
    // An exception leaving the thread would end the program, so it becomes a failed result.
    try {
      _result = _backend.Commit(_batch->View(_changes));
    } catch (const std::exception& e) {
      _result = {false, std::string("the commit raised an error: ") + e.what()};
    } catch (...) {
      _result = {false, "the commit raised an unknown error"};
    }
    // Publishes _result to whoever reads kDone.
    _state.store(kDone, std::memory_order_release);
    _state.notify_all();
  }
}

}  // namespace engine

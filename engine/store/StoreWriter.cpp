#include "engine/store/StoreWriter.h"

#include <exception>
#include <string>

namespace engine {

StoreWriter::StoreWriter(StoreBackend& backend) : _backend(backend), _thread([this] { Loop(); }) {}

StoreWriter::~StoreWriter() {
  Wait();
  _state.store(kStop, std::memory_order_release);
  _state.notify_all();
  _thread.join();
}

void StoreWriter::Start(StoreBatch* batch) {
  _batch = batch;
  _state.store(kWriting, std::memory_order_release);
  _state.notify_all();
}

StoreBatch* StoreWriter::TakeFinished(StoreCommitResult& result) {
  if (_state.load(std::memory_order_acquire) != kDone) return nullptr;
  StoreBatch* done = _batch;
  result = std::move(_result);
  _batch = nullptr;
  _state.store(kIdle, std::memory_order_release);
  return done;
}

void StoreWriter::Wait() const {
  for (int state = _state.load(std::memory_order_acquire); state == kWriting;
       state = _state.load(std::memory_order_acquire))
    _state.wait(state, std::memory_order_acquire);
}

void StoreWriter::Loop() {
  for (;;) {
    int state = _state.load(std::memory_order_acquire);
    while (state != kWriting && state != kStop) {
      _state.wait(state, std::memory_order_acquire);
      state = _state.load(std::memory_order_acquire);
    }
    if (state == kStop) return;
    try {
      _result = _backend.Commit(_batch->View(_changes));
    } catch (const std::exception& e) {
      _result = {false, std::string("the commit raised an error: ") + e.what()};
    } catch (...) {
      _result = {false, "the commit raised an unknown error"};
    }
    _state.store(kDone, std::memory_order_release);
    _state.notify_all();
  }
}

}  // namespace engine

#pragma once

// The desktop's error sound, played on a wrong key when the learner asked for it: the
// sound theme's "dialog-error" through libcanberra, which plays it without waiting for it,
// or the window system's bell where no sound can be played.
class CErrorSound {
 public:
  CErrorSound();
  ~CErrorSound();
  CErrorSound(const CErrorSound&) = delete;
  CErrorSound& operator=(const CErrorSound&) = delete;

  void Play();

  // How often Play was asked, for tests on machines without sound.
  int played() const { return m_played; }

 private:
  struct ca_context* m_context = nullptr;
  int m_played = 0;
};

#pragma once
// A soft limiter on the mixer's output, without look-ahead: a gain follower pulls loud passages
// down to the threshold (fast attack, slow release) and a smooth knee bends whatever overshoots
// during the attack toward the ceiling, which no sample ever reaches. Quiet signals pass
// untouched. Driven by the mixer, one sample at a time.
namespace eng::audio {

// Share of the way to a new level a one-pole follower covers per sample, for a time constant.
float followCoefficient(float seconds, int sampleRate);

class Limiter {
  public:
    // About −3 dBFS: gain reduction starts above this level.
    static constexpr float THRESHOLD = 0.708f;
    // About −1.5 dBFS: the output stays below this.
    static constexpr float CEILING = 0.841f;
    static constexpr float ATTACK_SECONDS = 0.002f;
    static constexpr float RELEASE_SECONDS = 0.25f;

    explicit Limiter(int sampleRate);

    float process(float sample);
    void process(float* samples, int count);
    // The follower's gain now: 1 when nothing is being limited.
    float gain() const { return gain_; }

  private:
    float attack_;
    float release_;
    float gain_ = 1;
};

}  // namespace eng::audio

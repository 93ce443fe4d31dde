#pragma once

namespace GUI {

// The modes the current player has completed and the medals sent for them.
class IPlayerMedals {
 public:
  virtual ~IPlayerMedals() = default;

  virtual void SetCompletedJourneyMode(bool completed) = 0;
  virtual bool IsCompletedJourneyMode() const = 0;
  virtual bool IsCompletedZenMode() const = 0;
  // Journey completed with the target score of every level reached.
  virtual bool IsAllJourneyExpert() const = 0;
  virtual void SetSubmittedJourneyMedal() = 0;
  virtual void SetSubmittedExpertMedal() = 0;
  virtual void SetSubmittedZenMedal() = 0;
  // Whether medals wait to be sent to the hiscore service.
  virtual bool AreMedalsWaiting() const = 0;
};

}  // namespace GUI

// Host stand-in for the platform's milestone record: the names of the curriculum milestones a
// player has passed, kept outside the title. A player's record is the file "milestones.txt" in
// the player's profile directory, one name a line, so it lasts across runs; the guest, who has no
// profile directory, keeps a record for the run only.
#pragma once

#include <glibmm/ustring.h>

#include <vector>

class CMilestones {
public:
    static CMilestones* Instance();

    // Records a passed milestone for the current player; a name already there is not added
    // twice. An empty name, or one holding a line break (it could not be read back as one line),
    // is refused with a debug line. False when the record could not be written.
    bool Add(Glib::ustring const& name);
    // Those of the given names that the current player's record holds, in the order given.
    std::vector<Glib::ustring> GetMatch(std::vector<Glib::ustring> const& names) const;

private:
    CMilestones() = default;
};

"""Generator of the salon game's content: pictures, layouts, armatures, particles, sounds."""

# Windows: the user's regional settings are read through the system's own calls; nothing to
# generate.

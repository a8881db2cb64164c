# a crate
clumpbegin
vertex                                                                                                                                                                                                                                                                                                            0 0 0

objectbegin X 99999999999 4 0 12
vertex 1e39 0 0
